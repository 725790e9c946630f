#pragma once

// Direct actions in place of keystrokes queued to the active window.
//
//   removeLastTyped(field)  the queued Backspace after a refused character: removes the
//                           character before the cursor of the field (a QLineEdit, MaskEdBox or
//                           editable combo; the focused widget when none is given). Like the
//                           queued key it acts after the running handler returns, so a Change
//                           handler may call it without re-entering itself.
//   comboNextEntry(combo)   the queued Down arrow: selects the combo's next entry (the first
//                           when none is selected; nothing at the last), raising the combo's
//                           change signals as the key would.
//   The queued F1 for the manual is openManual() (HelpWindow.h).

class QWidget;
class QComboBox;

namespace veq::ui {

void removeLastTyped(QWidget* field = nullptr);
void comboNextEntry(QComboBox* combo);

} // namespace veq::ui
