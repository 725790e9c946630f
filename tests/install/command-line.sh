#!/usr/bin/env bash
# The program's command line, before any window: `--version` names the project's version, `--help`
# lists every exit status, and an unknown option (or any other argument) is refused with one line
# that points to `--help`, exit status 2, without starting the program.
# Usage: command-line.sh <veq executable> <project version>
set -euo pipefail
veq=$1
version=$2
fail() { echo "command line: $*"; exit 1; }
run() { env -i PATH=/usr/bin:/bin HOME=/nonexistent LANG=C.UTF-8 "$veq" "$@" </dev/null; }

[ "$(run --version)" = "veq $version" ] || fail "--version says \"$(run --version)\""

help=$(run --help)
for status in "0  o programa terminou normalmente" "1  não há sessão gráfica" \
              "o programa já está aberto" "formato de data" "800x600" "2  opção desconhecida"; do
    grep -qF -- "$status" <<<"$help" || fail "--help does not list \"$status\""
done

for argument in --bogus -v --Version arquivo.txt; do
    status=0
    output=$(run "$argument" 2>&1) || status=$?
    [ "$status" -eq 2 ] || fail "\"$argument\" ends with status $status: $output"
    [ "$(wc -l <<<"$output")" -eq 1 ] || fail "\"$argument\" writes more than one line: $output"
    grep -qF -- "$argument" <<<"$output" && grep -qF -- "veq --help" <<<"$output" ||
        fail "\"$argument\" writes \"$output\""
done
echo "command line: version $version, exit statuses listed, unknown options refused"
