#!/usr/bin/env python3
"""The functions ASYNCIFY must instrument in the player: those that can be on the stack when the
program waits for the page (an EM_ASYNC_JS import). Read from the player's wasm as linked and
optimised just before ASYNCIFY runs (with its function names), by wasm-dis's text.

A direct call reaches what its callee reaches. An indirect call can only reach a function in the
table of the same signature, so a signature reaches a wait when one of its table's functions does
(binaryen's own analysis assumes that any indirect call may wait, which instruments nearly all of
the program). A call through an invoke_* import (a call that may throw a C++ exception) leaves the
wasm and comes back into the table: an indirect call of the signature its name spells.

  asyncify_list.py PLAYER.wasm > asyncify-only.txt   (run by the build: Player.cmake)
"""
import re
import subprocess
import sys

WAITS = re.compile(r'^(__asyncjs__.*|emscripten_sleep|emscripten_wget.*|emscripten_idb_.*|emscripten_scan_registers)$')


def unescape(name):
    return re.sub(r'\\([0-9a-fA-F]{2})', lambda m: chr(int(m.group(1), 16)), name)


# The name binaryen gives the signature that invoke_vii (say) calls: i32_i32_=>_none.
def invoke_type(letters):
    kinds = {'v': 'none', 'i': 'i32', 'j': 'i64', 'f': 'f32', 'd': 'f64'}
    params = '_'.join(kinds[c] for c in letters[1:]) or 'none'
    return params + '_=>_' + kinds[letters[0]]


# The same name for a function from its header: (param $0 i32) (param $1 i32) (result i32).
def signature(header):
    params = re.findall(r'\(param (?:\$\S+ )?([^()]*)\)', header)
    results = re.findall(r'\(result ([^()]*)\)', header)
    names = lambda groups: '_'.join(t for g in groups for t in g.split()) or 'none'
    return names(params) + '_=>_' + names(results)


def read(wasm):
    text = subprocess.run(['wasm-dis', wasm], check=True, capture_output=True, text=True).stdout
    name = r'\$((?:\\.|[^\s()])+)'
    imports, types, calls, indirect, table = {}, {}, {}, {}, []  # imports: inner name -> outer
    current = None
    for line in text.splitlines():
        s = line.strip()
        m = re.match(r'\(import "[^"]*" "([^"]*)" \(func ' + name, s)
        if m:
            imports[unescape(m.group(2))] = m.group(1)
            continue
        m = re.match(r'\(func ' + name + r'(.*)$', s)
        if m:
            current = unescape(m.group(1))
            types[current] = signature(m.group(2))
            calls[current], indirect[current] = set(), set()
            continue
        m = re.match(r'\(elem .*?func (.*)\)$', s) or re.match(r'\(elem \(i32\.const \d+\) (.*)\)$', s)
        if m:
            table += [unescape(n) for n in re.findall(name, m.group(1))]
            continue
        if current is None:
            continue
        for callee in re.findall(r'\(call ' + name, s):
            callee = unescape(callee)
            if callee.startswith('invoke_'):
                indirect[current].add(invoke_type(callee[len('invoke_'):]))
            else:
                calls[current].add(callee)
        for t in re.findall(r'\(call_indirect (?:\$\S+ )?\(type \$(\S+?)\)', s):
            indirect[current].add(t)
    return imports, types, calls, indirect, table


def waiting(wasm):
    imports, types, calls, indirect, table = read(wasm)
    by_type = {}
    for f in table:
        if f in types:
            by_type.setdefault(types[f], set()).add(f)
    reach = {f for f, outer in imports.items() if WAITS.match(outer)}
    if not reach:
        sys.exit('asyncify_list: no waiting import in ' + wasm)
    changed = True
    while changed:
        changed = False
        for f in calls:
            if f in reach:
                continue
            if calls[f] & reach or any(by_type.get(t, set()) & reach for t in indirect[f]):
                reach.add(f)
                changed = True
    return sorted({pattern(f) for f in reach if f in calls})


# emcc reads a '.' in a listed name as a space: a name with one (binaryen's '.1' suffixes, '...')
# is listed as everything up to it, a wildcard and the parentheses left open, which may list more
# than it needs. (Binaryen 108 aborts on a pattern with text after a '*' when a function's name is
# the text before it: no name ends inside an argument list.)
def pattern(name):
    if '.' not in name:
        return name
    head = name.split('.')[0]
    return head + '*' + ')' * (head.count('(') - head.count(')'))


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    for f in waiting(argv[1]):
        print(f)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
