#pragma once

#include "platform/ui/Dialogs.h"

namespace veq::ui {

// The real boxes, over QMessageBox, QInputDialog and QFileDialog.
class QtDialogs : public Dialogs {
public:
    MsgResult msgBox(const QString& prompt, int style, const QString& title) override;
    MsgResult msgBoxWithDetails(const QString& prompt, int style, const QString& title,
                                const QString& details) override;
    MsgResult msgBoxWithList(const QString& prompt, int style, const QString& title,
                             const QString& list) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                     bool masked) override;
    QString chooseFolder(const QString& caption, const QString& startFolder) override;
};

} // namespace veq::ui
