#pragma once

#include "platform/ui/HelpWindow.h"

#include <QDate>
#include <QSizeF>
#include <QString>
#include <functional>

namespace veq::shell {

// The manual in the program folder, opened by F1 and by the manual label.
inline const QString kManualFileName = ui::kManualFileName;
// Title of both refusals of the start-up.
inline const QString kTituloImpossivel = QStringLiteral("ATENÇÃO! Impossível continuar...");

// A file name appended to a folder, with a separator only when the folder does not end in one.
QString joinFolder(const QString& folder, const QString& name);

// The file of that name in the folder, the name compared without regard to case; empty when
// there is none.
QString findFileNoCase(const QString& folder, const QString& name);

// True when today's date in the short-date style of our regional settings (WIN.INI
// sShortDate) is ten characters long.
bool Verificar_FormatoData(const QDate& today = QDate::currentDate());

// The screen's size in twips. The real screen unless a test installed its own provider.
using ScreenSizeProvider = std::function<QSizeF()>;
void setScreenSizeProvider(ScreenSizeProvider provider); // empty: the real screen again
QSizeF screenSizeTwips();
// True when the screen is both narrower than 800 and lower than 600 pixels (twips / 15).
bool telaInsuficiente(const QSizeF& twips);

// What the start-up's upgrade move did.
enum class UpgradeMove {
    Nothing,              // no fresh database in the Windows folder
    Copied,               // the fresh database was moved into the empty program folder
    CarriedOver,          // the statements were carried over and the fresh database moved in
    CarryOverUnavailable, // both files found but no carry-over: both left in place
};

// The upgrade move of the start-up. A failing step raises its error (EngineError or
// RunTimeError) and nothing after it runs, so that no file is copied or deleted after a failure;
// dbDestino may then still be open and is the caller's to close.
UpgradeMove moverBancoAtualizacao();

} // namespace veq::shell
