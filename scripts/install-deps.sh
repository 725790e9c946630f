#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need (only those that are missing).
# `install-deps.sh package` adds what checks the Debian package, `install-deps.sh sanitizers`
# what builds the sanitizer and fuzzing build, `install-deps.sh format` the formatter the code's
# layout follows (clang-format 16), `install-deps.sh clang` the compiler scripts/check-clang.sh
# checks the code with (clang 14); several may be given at once (`install-deps.sh format clang`).
set -euo pipefail
packages=(cmake ninja-build ccache g++ lld pkg-config qt6-base-dev libgl-dev libsqlcipher-dev
          libxcb1-dev libcurl4-openssl-dev libssl-dev ca-certificates libgtest-dev libgmock-dev
          fonts-dejavu-core poppler-utils libcups2-dev cups-daemon cups-client
          printer-driver-cups-pdf fonts-liberation qt6-translations-l10n
          dpkg-dev python3 strace acl attr)
for extra in "$@"; do
    case "$extra" in
        package) packages+=(lintian) ;;
        format) packages+=(clang-format-16 git) ;;
        sanitizers) packages+=(clang libclang-rt-14-dev) ;;
        clang) packages+=(clang-14) ;;
    esac
done
# One query for them all: the installed ones, then what is left of the list.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
            awk '/ install ok installed$/ { print $1 }' || true)
missing=()
for p in "${packages[@]}"; do
    grep -qxF "$p" <<<"$installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=""
    [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo_cmd apt-get update -qq
    $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
