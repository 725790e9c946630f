#pragma once

#include <QString>
#include <functional>

namespace veq::ui {

// The object name of the window runCancellable shows, so that tests can find it.
inline const QString kWorkWindowName = QStringLiteral("JanelaTrabalho");

// Runs `work` on a worker thread while a modal window titled `title` shows `text`, a busy bar
// and a "Cancelar" button, so that the interface stays alive; returns once `work` has returned.
// Cancelar (or Esc, or closing the window) calls `cancel` on the interface thread and says that
// the work is being cancelled; the window stays until `work` ends. `work` must not touch widgets.
void runCancellable(const QString& title, const QString& text, const std::function<void()>& work,
                    const std::function<void()>& cancel);

} // namespace veq::ui
