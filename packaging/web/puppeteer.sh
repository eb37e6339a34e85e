# puppeteer-core from the npm registry, installed once into a cache folder outside the clone (it
# drives Debian's browsers and downloads none). Sourced by the browser tests; sets $cache.
cache=${GIFT_WEB_CACHE:-$HOME/.cache/giftshow}/web-test
puppeteer_version=24.43.1
if [[ ! -f $cache/node_modules/puppeteer-core/package.json ]] ||
   ! grep -q "\"version\": \"$puppeteer_version\"" "$cache/node_modules/puppeteer-core/package.json"; then
  mkdir -p "$cache"
  (cd "$cache" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --silent "puppeteer-core@$puppeteer_version") >&2
fi
