#!/usr/bin/env bash
# The layer check against includes that run back up, and the program's own sources.
# Usage: check-layers-test.sh <source folder>
set -uo pipefail
check=$(dirname "$0")/../../scripts/check-layers.sh
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# file that includes | what it includes | expected result of the check
cases=(
    "platform/win/Settings.cpp|common/RunTimeError.h|refused"
    "platform/ui/TextRules.cpp|export/Cp1252.h|refused"
    "common/SharedState.cpp|forms/Chain.h|refused"
    "core/TableRegistry.cpp|common/SharedState.h|refused"
    "forms/ChainForms.cpp|register/frmVEQ.h|refused"
    "print/frmImpressao.cpp|shell/ShellHooks.h|refused"
    "import/TextLines.cpp|carryover/CarryOver.h|refused"
    "shell/Startup.cpp|app/Wiring.h|refused"
    "forms/tanks/frmTanqu.h|print/PrintSections.h|refused"
    "register/frmVEQ.cpp|forms/Chain.h|accepted"
    "carryover/CarryOver.cpp|import/TextLines.h|accepted"
    "common/ui/ErrorRoutine.cpp|core/TableRegistry.h|accepted"
    "shell/Startup.cpp|carryover/CarryOver.h|accepted"
    "app/Wiring.cpp|shell/MDIForm1.h|accepted"
    "forms/tanks/frmTanqu.cpp|forms/Chain.h|accepted"
    "forms/pumps/frmBomba.cpp|forms/tanks/TankKind.h|refused"
    "forms/protection/frmBaciaContnM.cpp|forms/operations/Quantities.h|refused"
    "forms/Chain.h|forms/tanks/frmTanqu.h|refused"
    "forms/ChainForms.cpp|forms/tanks/frmTanqu.h|accepted"
    "forms/pumps/frmBombaM.cpp|forms/EquipmentFields.h|accepted"
    "forms/tanks/frmTanquM.cpp|forms/tanks/TankKind.h|accepted"
    "export/ui/ExportPanel.cpp|export/Exporter.h|accepted"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r file included expected <<<"$entry"
    tree=$work/case
    rm -rf "$tree"
    mkdir -p "$tree/$(dirname "$file")"
    printf '#pragma once\n\n#include "%s"\n#include <QString>\n' "$included" >"$tree/$file"
    if "$check" "$tree" >/dev/null; then got=accepted; else got=refused; fi
    if [[ $got != "$expected" ]]; then
        echo "FAIL: $file including $included was $got, expected $expected"
        failures=$((failures + 1))
    fi
done

# Inside a folder of the platform, units include one another one way: an include that closes a
# loop, directly or through another unit, is refused; a chain that runs one way is not.
# folder | unit: the units it includes, ... | expected result
loops=(
    "platform/ui|Form.cpp:FieldEvents|FieldEvents.cpp:ValueRules|ValueRules.h:|accepted"
    "platform/ui|Form.cpp:FieldEvents|FieldEvents.cpp:Form|refused"
    "platform/ui|Form.cpp:FieldEvents|FieldEvents.cpp:ValueRules|ValueRules.cpp:Form|refused"
    "platform/db|Database.h:Param|Param.cpp:Database|refused"
    "platform/ui|Form.cpp:Form|accepted"
)
for entry in "${loops[@]}"; do
    IFS='|' read -ra parts <<<"$entry"
    tree=$work/loop
    rm -rf "$tree"
    folder=${parts[0]}
    mkdir -p "$tree/$folder"
    for ((i = 1; i < ${#parts[@]} - 1; i++)); do
        file=${parts[i]%%:*}
        included=${parts[i]#*:}
        {
            printf '#pragma once\n'
            for unit in ${included//,/ }; do printf '#include "%s/%s.h"\n' "$folder" "$unit"; done
        } >"$tree/$folder/$file"
    done
    expected=${parts[${#parts[@]} - 1]}
    if "$check" "$tree" >/dev/null; then got=accepted; else got=refused; fi
    if [[ $got != "$expected" ]]; then
        echo "FAIL: the units ${entry%|*} were $got, expected $expected"
        failures=$((failures + 1))
    fi
done

# An include added to a copy of the program's sources is reported, named by file and line:
#   expectReported <file> <include> <words after "<file>:<line>: "> <what the include is>
expectReported() {
    local lines report
    rm -rf "$work/src"
    cp -r "$src" "$work/src"
    printf '#include "%s"\n' "$2" >>"$work/src/$1"
    lines=$(wc -l <"$work/src/$1")
    report=$("$check" "$work/src")
    if [[ $? -eq 0 || $report != *"$1:$lines: $3"* ]]; then
        echo "FAIL: $4 in the program's sources was not reported: $report"
        failures=$((failures + 1))
    fi
}

# The program's own sources keep to the layers...
if ! "$check" "$src"; then
    echo "FAIL: the program's sources include back up the layers"
    failures=$((failures + 1))
fi
# ...and one wrong include added to them is found...
expectReported platform/db/Database.cpp shell/Startup.h "platform includes shell" \
    "a wrong include"
# ...and so is an include closing a loop between units of the platform's forms run time.
expectReported platform/ui/Twips.cpp platform/ui/Form.h \
    "Twips includes Form, which includes it back" "an include closing a loop"
exit $((failures > 0))
