#pragma once

// What a screen must show whole, checked widget by widget:
//   - every visible caption (label, check box, option, button, frame title) fits its widget and
//     no sibling covers it;
//   - every visible child lies inside its parent's area, unless its parent is a scrolling area
//     whose scroll bar reaches it;
//   - grids: every column headed, each header whole, each value without letters (code, date,
//     number) or of a column of words from a fixed set (a status, a kind, an owner, Sim/Não, a
//     unit; known by its heading) whole, a cut description whole in its tooltip, no row numbers
//     shown as a column, and no sideways scrolling (the columns fit the grid).
// Each problem is one line naming the widget and what is wrong.

#include <QStringList>

class QWidget;

namespace veq::test {

QStringList layoutProblems(const QWidget* root);

} // namespace veq::test
