#include "shell/ShellHooks.h"

#include "platform/ui/Dialogs.h"

namespace veq::shell {

ShellHooks& hooks() {
    static ShellHooks instance;
    return instance;
}

void reportUnavailable(const QString& function) {
    ui::MsgBox(QStringLiteral("A função \"%1\" não está disponível nesta versão do programa.")
                   .arg(function),
               ui::OkOnly | ui::Exclamation, ui::kApplicationTitle);
}

} // namespace veq::shell
