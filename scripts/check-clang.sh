#!/usr/bin/env bash
# Checks every source, test, fuzz target, benchmark and tool with clang 14 (Debian 12's clang),
# syntax only: the ordinary build uses g++, and each compiler refuses code the other takes (clang
# 14 refuses a lambda that captures a structured binding). Each file is checked with its own flags
# from build/compile_commands.json; the files Qt's moc generates must be there, so it runs after a
# build (scripts/build.sh). The files that share their definitions and options share the Qt and
# GoogleTest headers, parsed once (a precompiled header). JOBS files at once (default: one per
# processor). Prints what clang says of each file it refuses and fails if it refuses any.
# `check-clang.sh DIR`: the sources another build compiled with clang into DIR (their object there
# newer than the source; CI's sanitizer build of the fuzz targets) are not checked again.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh clang
if [ ! -f build/compile_commands.json ]; then
    echo "No build/compile_commands.json: build first (scripts/build.sh)."
    exit 1
fi
exec python3 - build/compile_commands.json "${JOBS:-$(nproc)}" "${1:-}" <<'PYTHON'
import collections, concurrent.futures, json, os, shlex, subprocess, sys, tempfile

entries, jobs = json.load(open(sys.argv[1])), int(sys.argv[2])
clang = "clang++-14"
compiled = set()  # compiled with clang already, into the folder given
if sys.argv[3]:
    for entry in json.load(open(os.path.join(sys.argv[3], "compile_commands.json"))):
        words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
        if "clang" not in os.path.basename(words[0]) or "-o" not in words:
            continue
        built = os.path.join(entry["directory"], words[words.index("-o") + 1])
        if os.path.exists(built) and os.path.getmtime(built) >= os.path.getmtime(entry["file"]):
            compiled.add(entry["file"])
files = {}  # source -> (flags, directory)
for entry in entries:
    source, directory = entry["file"], entry["directory"]
    # What the build generates (moc's files) is not ours to check; a file built into two
    # targets is checked once.
    if source.startswith(directory + os.sep) or source in files or source in compiled:
        continue
    words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    # The build's own precompiled header is g++'s, which clang cannot read: clang makes its own.
    flags, skip = [], False
    for i, word in enumerate(words[1:], 1):
        if skip:
            skip = False
        elif word == "-o" or (word == "-include" and words[i + 1].endswith("cmake_pch.hxx")):
            skip = True
        elif word not in ("-c", "-Winvalid-pch", source):
            flags.append(word)
    files[source] = (flags, directory)

# A precompiled header must be read with the definitions and language options it was made with;
# the definitions a program gives its own sources (the paths of what its tests run, a library's
# export mark) are left out of it, so that one header serves every test program.
def own(flag):
    return flag.startswith("-DVEQ_") or flag.endswith("_EXPORTS")

def options(flags):
    return tuple(f for f in flags
                 if f.startswith(("-D", "-U", "-f", "-std", "-O")) and not own(f))

groups = collections.defaultdict(list)
for source, (flags, _) in files.items():
    groups[options(flags)].append(source)

def run(command, directory):
    done = subprocess.run(command, cwd=directory, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return done.returncode, done.stdout

work = tempfile.TemporaryDirectory()
def precompile(index, key):
    # Fewer files than this gain less than the header costs.
    if len(groups[key]) < 3:
        return key, None
    defined = set(f[2:].split("=")[0] for f in key if f.startswith("-D"))
    headers = ["QtCore/QtCore"]
    headers += ["QtWidgets/QtWidgets"] if "QT_WIDGETS_LIB" in defined else []
    headers += ["QtTest/QtTest"] if "QT_TESTLIB_LIB" in defined else []
    headers += ["gtest/gtest.h"] if "GTEST_HAS_PTHREAD" in defined else []
    header = os.path.join(work.name, f"{index}.h")
    with open(header, "w") as out:
        out.writelines(f"#include <{h}>\n" for h in headers)
    flags, directory = files[groups[key][0]]
    code, _ = run([clang, *(f for f in flags if not own(f)), "-x", "c++-header", header, "-o",
                   header + ".pch"], directory)
    # Without it the group's files are checked whole.
    return key, header + ".pch" if code == 0 else None

def check(source):
    flags, directory = files[source]
    pch = precompiled[options(flags)]
    code, said = run([clang, *flags, *(["-include-pch", pch] if pch else []), "-fsyntax-only",
                      source], directory)
    return source, code, said

refused = []
with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
    precompiled = dict(pool.map(lambda item: precompile(*item), enumerate(groups)))
    for source, code, said in pool.map(check, sorted(files)):
        if code != 0:
            refused.append(os.path.relpath(source))
            print(said, end="", flush=True)
print(f"clang 14: {len(files) - len(refused)} of {len(files)} files compile"
      + (f" ({len(compiled)} more compiled with clang in {sys.argv[3]})" if compiled else ""),
      flush=True)
if refused:
    print("Refused:\n  " + "\n  ".join(refused))
    sys.exit(1)
PYTHON
