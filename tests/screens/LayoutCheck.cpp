#include "LayoutCheck.h"

#include "platform/ui/FlexGrid.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QTextDocument>

namespace veq::test {

namespace {

QString nameOf(const QWidget* w) {
    QString name = w->objectName();
    if (name.isEmpty()) {
        if (const auto* b = qobject_cast<const QAbstractButton*>(w))
            name = QStringLiteral("\"%1\"").arg(b->text());
        else if (const auto* l = qobject_cast<const QLabel*>(w))
            name = QStringLiteral("\"%1\"").arg(l->text());
        else if (const auto* g = qobject_cast<const QGroupBox*>(w))
            name = QStringLiteral("\"%1\"").arg(g->title());
        else if (const auto* t = qobject_cast<const QTableWidget*>(w); t && t->columnCount() > 0)
            name = QStringLiteral("headed \"%1\"").arg(
                t->horizontalHeaderItem(0) ? t->horizontalHeaderItem(0)->text() : QString());
    }
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()), name);
}

// The caption as drawn: the accelerator's "&" takes no room ("&&" draws one).
QString shown(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// The widest line of a caption.
int textWidth(const QFontMetrics& fm, const QString& text) {
    int widest = 0;
    for (const QString& line : shown(text).split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// The rectangle a caption's text needs inside its widget, in the parent's coordinates.
QRect textArea(const QWidget* w) {
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->text().isEmpty() || !l->pixmap().isNull())
            return {};
        const QRect inside = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(),
                                                        -l->margin());
        QSize need;
        if (l->wordWrap()) {
            need = QSize(inside.width(), l->heightForWidth(l->width()) - 2 * l->margin());
        } else if (l->textFormat() == Qt::RichText ||
                   (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()))) {
            QTextDocument doc;
            doc.setDefaultFont(l->font());
            doc.setDocumentMargin(0);
            doc.setHtml(l->text());
            need = doc.size().toSize();
        } else {
            const QFontMetrics fm(l->font());
            const int lines = static_cast<int>(shown(l->text()).count(QLatin1Char('\n'))) + 1;
            need = QSize(textWidth(fm, l->text()), fm.height() * lines);
        }
        return QStyle::alignedRect(l->layoutDirection(), l->alignment(), need, inside)
            .translated(l->pos());
    }
    return w->geometry();
}

void checkCaption(const QWidget* w, QStringList& problems) {
    const QFontMetrics fm(w->font());
    int need = 0, room = 0, needHeight = 0, roomHeight = w->height();
    QString text;
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        const QRect area = textArea(w);
        if (area.isEmpty())
            return;
        text = l->text();
        const QRect inside = l->contentsRect().translated(l->pos());
        need = area.width();
        room = inside.width();
        needHeight = area.height();
        roomHeight = inside.height();
        if (l->wordWrap())
            need = room;
        // Two pixels of a descent-less line are cut in no visible way.
        roomHeight += 2;
    } else if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
        text = b->text();
        if (text.isEmpty())
            return;
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
            const bool check = qobject_cast<const QCheckBox*>(w);
            const QRect contents = w->style()->subElementRect(
                check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, w);
            room = contents.width();
            need = textWidth(fm, text) + 2;
        } else {
            room = w->width() - 2 * w->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, w) / 2;
            need = textWidth(fm, text) + 4;
        }
        needHeight = fm.height();
    } else if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
        text = g->title();
        if (text.isEmpty())
            return;
        need = textWidth(fm, text) + 12;
        room = w->width();
        needHeight = fm.height();
    } else {
        return;
    }
    if (need > room || needHeight > roomHeight)
        problems << QStringLiteral("%1: caption needs %2x%3 px, has %4x%5")
                        .arg(nameOf(w))
                        .arg(need)
                        .arg(needHeight)
                        .arg(room)
                        .arg(roomHeight);
}

// A sibling drawn over a caption's text hides it (a sibling made later lies on top).
void checkCovered(const QWidget* w, QStringList& problems) {
    if (!qobject_cast<const QLabel*>(w) && !qobject_cast<const QAbstractButton*>(w))
        return;
    const QRect area = textArea(w);
    if (area.isEmpty())
        return;
    const QWidget* parent = w->parentWidget();
    const QObjectList& siblings = parent->children();
    const auto self = siblings.indexOf(const_cast<QWidget*>(w));
    for (qsizetype i = self + 1; i < siblings.size(); ++i) {
        const auto* other = qobject_cast<const QWidget*>(siblings.at(i));
        if (!other || other->isWindow() || !other->isVisibleTo(parent))
            continue;
        if (const auto* l = qobject_cast<const QLabel*>(other); l && l->text().isEmpty() &&
                                                              l->pixmap().isNull())
            continue;
        // A frame around the caption (the caption drawn inside a box of lines) hides nothing.
        const QRect overlap = other->geometry().intersected(area);
        if (overlap.width() > 1 && overlap.height() > 1 &&
            !other->geometry().contains(area))
            problems << QStringLiteral("%1: covered by %2").arg(nameOf(w), nameOf(other));
    }
}

bool scrollsTo(const QWidget* parent, const QWidget* child) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
    if (!area || area->viewport() != parent)
        return false;
    const QRect inside = parent->rect();
    const QRect r = child->geometry();
    const bool wide = r.left() < inside.left() || r.right() > inside.right();
    const bool tall = r.top() < inside.top() || r.bottom() > inside.bottom();
    const auto usable = [](const QScrollBar* bar) {
        return bar->isVisible() && bar->isEnabled() && bar->maximum() > bar->minimum();
    };
    return (!wide || usable(area->horizontalScrollBar())) &&
           (!tall || usable(area->verticalScrollBar()));
}

void checkInside(const QWidget* w, QStringList& problems) {
    const QWidget* parent = w->parentWidget();
    if (!parent || w->isWindow())
        return;
    if (parent->rect().contains(w->geometry()) || scrollsTo(parent, w))
        return;
    const QRect r = w->geometry();
    problems << QStringLiteral("%1: at %2,%3 %4x%5 lies outside %6 (%7x%8)")
                    .arg(nameOf(w))
                    .arg(r.x())
                    .arg(r.y())
                    .arg(r.width())
                    .arg(r.height())
                    .arg(nameOf(parent))
                    .arg(parent->width())
                    .arg(parent->height());
}

bool hasLetters(const QString& text) {
    for (const QChar c : text)
        if (c.isLetter())
            return true;
    return false;
}

// Columns read as codes, by their heading: words from a fixed set (a status, a kind, an owner,
// Sim/Não, a unit of measure), read whole and never only in a tooltip. Item numbers too, which
// may read "Não Identificado"; a number with its identification is a description.
bool holdsFixedWords(QString heading) {
    heading.replace(QLatin1Char('\n'), QLatin1Char(' '));
    static const QStringList fixedSets{
        QStringLiteral("Situação"),
        QStringLiteral("Situação da Ação"),
        QStringLiteral("Proprietário"),
        QStringLiteral("Tipo"),
        QStringLiteral("Tipo de Linha"),
        QStringLiteral("Local do Vazamento"),
        QStringLiteral("Possui Sistema de Proteção"),
        QStringLiteral("Tipo de Proteção"),
        QStringLiteral("Frequência"),
        QStringLiteral("Tipo de Revestimento"),
        QStringLiteral("Sistema de Drenagem"),
        QStringLiteral("Fonte de Abastecimento"),
        QStringLiteral("Fonte de Emissão"),
        QStringLiteral("Equipamento"),
        QStringLiteral("Unidade"),
    };
    if (fixedSets.contains(heading))
        return true;
    return heading.startsWith(QStringLiteral("Nº")) &&
           !heading.contains(QStringLiteral("Identificação"));
}

void checkGrid(const QTableWidget* grid, QStringList& problems) {
    const QHeaderView* header = grid->horizontalHeader();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin);
    const auto* flex = qobject_cast<const ui::FlexGrid*>(grid);
    // Row numbers drawn as a first column read as data.
    if (grid->verticalHeader()->isVisible())
        problems << QStringLiteral("%1: shows row numbers as a column").arg(nameOf(grid));
    // A list is read across at a glance: its columns fit the grid, with no sideways scrolling.
    int across = 0;
    for (int c = 0; c < grid->columnCount(); ++c)
        across += grid->isColumnHidden(c) ? 0 : grid->columnWidth(c);
    if (across > grid->viewport()->width())
        problems << QStringLiteral("%1: scrolls sideways (its columns take %2 px, it shows %3 px)")
                        .arg(nameOf(grid))
                        .arg(across)
                        .arg(grid->viewport()->width());
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (grid->isColumnHidden(c) || grid->columnWidth(c) == 0)
            continue;
        const QTableWidgetItem* h = grid->horizontalHeaderItem(c);
        const QString title = h ? h->text() : QString();
        const int width = grid->columnWidth(c);
        if (title.trimmed().isEmpty() && grid->horizontalHeader()->isVisible())
            problems << QStringLiteral("%1: column %2 has no heading").arg(nameOf(grid)).arg(c);
        // A heading may take two lines; each line shows whole, and the header row is as tall.
        const int lines = static_cast<int>(title.count(QLatin1Char('\n'))) + 1;
        if (!title.isEmpty() && (textWidth(header->fontMetrics(), title) + 2 * margin > width ||
                                 lines * header->fontMetrics().height() > header->height()))
            problems << QStringLiteral("%1: header \"%2\" cut (%3x%4 px)")
                            .arg(nameOf(grid), title)
                            .arg(width)
                            .arg(header->height());
        for (int r = 0; r < grid->rowCount(); ++r) {
            const QTableWidgetItem* it = grid->item(r, c);
            const QString text = it ? it->text() : QString();
            if (text.isEmpty() || grid->fontMetrics().horizontalAdvance(text) + 4 <= width)
                continue;
            const QString tip = flex ? flex->cellToolTip(r + 1, c)
                                     : (it->toolTip().isEmpty() ? QString() : it->toolTip());
            if (!hasLetters(text) || holdsFixedWords(title) || tip != text)
                problems << QStringLiteral("%1: value \"%2\" cut in column \"%3\"")
                                .arg(nameOf(grid), text, title);
        }
    }
}

void checkWidget(const QWidget* w, QStringList& problems) {
    checkInside(w, problems);
    checkCaption(w, problems);
    if (w->parentWidget())
        checkCovered(w, problems);
    if (const auto* grid = qobject_cast<const QTableWidget*>(w))
        checkGrid(grid, problems);
}

} // namespace

QStringList layoutProblems(const QWidget* root) {
    QStringList problems;
    for (const QWidget* w : root->findChildren<const QWidget*>()) {
        if (!w->isVisibleTo(root) || w->isWindow())
            continue;
        // The inner parts of Qt's own composite widgets are theirs to place.
        const QWidget* p = w->parentWidget();
        if (qobject_cast<const QAbstractScrollArea*>(p) && p != root &&
            !qobject_cast<const QAbstractScrollArea*>(p)->viewport()->isAncestorOf(w) &&
            qobject_cast<const QAbstractScrollArea*>(p)->viewport() != w)
            continue;
        if (qobject_cast<const QTableWidget*>(p) || qobject_cast<const QHeaderView*>(p))
            continue;
        checkWidget(w, problems);
    }
    return problems;
}

} // namespace veq::test
