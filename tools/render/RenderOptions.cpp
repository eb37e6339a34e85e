// The command line of giftshow-render through CLI11: every number strictly decimal and checked
// for its range, a bad command line is exit code 2.
#include "tools/render/RenderOptions.h"
#include "tools/render/SizePlan.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// It also fits a 32-bit long, so the casts of frame numbers to long lose nothing.
constexpr long long kMaxFrame = 1000000000;  // far beyond any show

// A whole decimal number in min..max, nothing else in the text (no sign but '-', no base prefix).
bool ParseNumber(const std::string& text, long long min, long long max, long long& value) {
  // strtoll would skip leading blanks and accept a plus sign; testing the first character keeps
  // both out.
  if (text.empty() || (text[0] != '-' && (text[0] < '0' || text[0] > '9'))) return false;
  // strtoll reports overflow through errno but does not reset it on success, so an old error would
  // reject a good number.
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  // The end test refuses trailing text such as "12x", and a lone "-", where nothing is converted
  // and end stays at the start. value is written only on success.
  if (errno != 0 || end == nullptr || *end != '\0' || v < min || v > max) return false;
  value = v;
  return true;
}

// Splits at the first two colons: "250:1:down" gives frame 250, code 1 and the state "down". A
// third colon ends up in the state and so fails the comparison. key is untouched unless all three
// parts are good.
bool ParseKey(const std::string& text, ScriptedKeyOption& key) {
  const size_t first = text.find(':');
  const size_t second = first == std::string::npos ? first : text.find(':', first + 1);
  if (second == std::string::npos) return false;
  long long frame = 0, code = 0;
  if (!ParseNumber(text.substr(0, first), 1, kMaxFrame, frame)) return false;
  if (!ParseNumber(text.substr(first + 1, second - first - 1), 0, 255, code)) return false;
  const std::string state = text.substr(second + 1);
  if (state != "down" && state != "up") return false;
  key = ScriptedKeyOption{static_cast<long>(frame), static_cast<int>(code), state == "down"};
  return true;
}

// Only the first colon separates, so the file name may hold more: "120:C:/out.png" is frame 120
// and C:/out.png.
bool ParsePng(const std::string& text, PngOption& png) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos || colon + 1 == text.size()) return false;
  long long frame = 0;
  if (!ParseNumber(text.substr(0, colon), 1, kMaxFrame, frame)) return false;
  png = PngOption{static_cast<long>(frame), text.substr(colon + 1)};
  return true;
}

// Throwing ends the parse, so the code after a call runs only with a good value.
// ParseRenderOptions catches the error and turns it into exit code 2.
[[noreturn]] void BadValue(const std::string& name, const std::string& value) {
  throw CLI::ValidationError(name, "bad value: " + value);
}

// A number option that takes min..max; given twice, the last one counts.
template <typename T>
CLI::Option* AddNumber(CLI::App& app, const std::string& name, T& target, long long min,
                       long long max, const std::string& help) {
  // The value is taken as a string so that ParseNumber, not CLI11's own conversion, decides what
  // counts as a number. The lambda runs later, inside app.parse: name is therefore copied, while
  // target must still exist by then.
  return app
      .add_option_function<std::string>(
          name,
          [name, &target, min, max](const std::string& text) {
            long long value = 0;
            if (!ParseNumber(text, min, max, value)) BadValue(name, text);
            // The cast relies on the caller choosing min and max that fit T, as --seed does with
            // its 32-bit range.
            target = static_cast<T>(value);
          },
          help)
      ->type_name("N")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

// MKV and WebM hold VP9, whose rate factor reaches 63; H.264's (MP4) ends at 51.
bool IsMatroska(const std::string& file) {
  const size_t dot = file.find_last_of('.');
  if (dot == std::string::npos) return false;
  std::string ext = file.substr(dot + 1);
  // tolower is undefined for negative values, which a plain char may hold, hence the detour
  // through unsigned char. "show.MKV" is thus recognised too.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == "mkv" || ext == "webm";
}

}  // namespace

// The options are declared first and their callbacks fill the fields during app.parse. Rules that
// join two options follow the parse, since the options may come in either order. When an exit code
// is returned, options may already be partly filled.
std::optional<int> ParseRenderOptions(int argc, char** argv, RenderOptions& options) {
  CLI::App app{"Plays the show from the current folder without a window or sound device: the clock\n"
               "and the music advance in lockstep with the frames.",
               "giftshow-render"};
  // Options are written the same way everywhere: on Windows a path starting with "/" (a Linux path
  // under Wine) stays a path instead of being read as an option.
  app.allow_windows_style_options(false);
  app.footer("Frames are numbered from 1 across the whole show. Escape is scan code 1, O 24, P 25.\n"
             "Exit codes: 0 done, 1 an output file could not be written or a requested frame was\n"
             "never shown, 2 a bad command line.");
  bool fpsGiven = false;
  AddNumber(app, "--frames", options.frames, 1, kMaxFrame,
            "stop after N frames in all (default: to the end of the show)");
  AddNumber(app, "--fps", options.fps, 1, 1000,
            "frames per second of show time (default 100; 60 with --video)");
  AddNumber(app, "--seed", options.seed, 0, 4294967295LL,
            "random seed, 0..4294967295 (default: from the clock)");
  // trigger_on_parse runs the callback at each occurrence, so every --key is checked and appended
  // on its own, in the order given.
  app.add_option_function<std::string>(
         "--key",
         [&options](const std::string& text) {
           ScriptedKeyOption key{};
           if (!ParseKey(text, key)) BadValue("--key", text);
           options.keys.push_back(key);
         },
         "set a key (PC scan code) before frame F; repeatable")
      ->type_name("F:CODE:down|up")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->trigger_on_parse();
  app.add_option_function<std::string>(
         "--png",
         [&options](const std::string& text) {
           PngOption png{};
           if (!ParsePng(text, png)) BadValue("--png", text);
           options.pngs.push_back(png);
         },
         "write frame F as shown, gamma applied, as PNG; repeatable")
      ->type_name("F:FILE")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->trigger_on_parse();
  // An empty wav means no music file, so an empty name is refused instead of passing for an option
  // not given. A CLI11 check answers with the error text; an empty answer accepts the value.
  app.add_option("--wav", options.wav, "write the music as heard to a WAV file")
      ->type_name("FILE")
      ->check([](const std::string& v) { return v.empty() ? std::string("empty file name") : ""; });
  app.add_flag("--trace", options.trace, "print one line per event on standard output");
  // Kept so that the options below can name it in needs: given without --video, they are an error.
  CLI::Option* video =
      app.add_option("--video", options.video,
                     "write the show as a video: .mp4 (H.264 and AAC), .mkv or .webm (VP9 and Opus)")
          ->type_name("FILE")
          ->check([](const std::string& v) { return v.empty() ? std::string("empty file name") : ""; });
  AddNumber(app, "--scale", options.scale, 1, 4,
            "video size: 640x480 times N, 1..4, whole pixels (default 1)")
      ->needs(video);
  // The wider range is accepted here because the file type may not be known yet; the limit of 51
  // for H.264 is checked after the parse.
  AddNumber(app, "--quality", options.quality, 0, 63,
            "video quality as CRF, lower is better: 0..51 for MP4, 0..63 for MKV and WebM")
      ->needs(video);
  CLI::Option* maxSize =
      app.add_option_function<std::string>(
             "--max-size",
             [&options](const std::string& text) {
               if (!ParseSize(text, options.maxSize)) BadValue("--max-size", text);
             },
             "make the MP4 just fit SIZE (20M, 1.5G, 500k): two passes, the sound and frame rate to suit")
          ->type_name("SIZE")
          ->needs(video);
  app.add_option_function<std::string>(
         "--for",
         [&options](const std::string& text) {
           const SizeTarget* target = FindSizeTarget(text);
           if (target == nullptr) BadValue("--for", text);
           // target is set only here, which lets the check after the parse name the option that
           // was really used. The limit shares maxSize with --max-size, so the two exclude each
           // other.
           options.target = target->name;
           options.maxSize = target->bytes;
         },
         "make the MP4 fit where it is sent: " + SizeTargetNames())
      ->type_name("PLACE")
      ->needs(video)
      ->excludes(maxSize);
  app.add_option_function<std::string>(
         "--audio-bitrate",
         [&options](const std::string& text) {
           std::string digits = text;
           // One trailing k is dropped: "160k" becomes 160 and is stored as 160000 bits per
           // second. "160kk" keeps a k and is refused, as is a bare "k".
           if (!digits.empty() && (digits.back() == 'k' || digits.back() == 'K')) digits.pop_back();
           long long value = 0;
           if (!ParseNumber(digits, 16, 512, value)) BadValue("--audio-bitrate", text);
           options.audioBitrate = static_cast<int>(value * 1000);
         },
         "the video's sound in kbit/s, 16..512 (default 160; chosen with the size under --max-size)")
      ->type_name("KBITS")
      ->needs(video);

  try {
    app.parse(argc, argv);
    fpsGiven = app.count("--fps") > 0;
    // Thrown inside the try, so these checks end in the same message and exit code as a parse
    // error. A quality not given is -1 and passes.
    if (!options.video.empty() && !IsMatroska(options.video) && options.quality > 51)
      throw CLI::ValidationError("--quality", "H.264 takes 0..51");
    if (options.maxSize > 0 && IsMatroska(options.video))
      throw CLI::ValidationError(options.target.empty() ? "--max-size" : "--for",
                                 "sized videos are MP4 files: name the video .mp4");
  } catch (const CLI::CallForHelp&) {
    // CallForHelp is itself a ParseError, so it must be caught first; otherwise --help would end
    // as a bad command line.
    std::fputs(app.help().c_str(), stdout);
    return 0;
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "giftshow-render: %s\nRun with --help for the options.\n", e.what());
    return 2;
  }
  // Goes by whether --fps was given, not by its value, so an explicit --fps 100 is kept for a
  // video.
  if (!options.video.empty() && !fpsGiven) options.fps = 60;
  // 0 is a valid seed, so the value alone cannot show whether one was given.
  options.seedGiven = app.count("--seed") > 0;
  return std::nullopt;
}
