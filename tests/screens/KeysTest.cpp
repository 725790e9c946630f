#include "ScreensFixture.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <gtest/gtest.h>
#include <set>

using namespace Qt::StringLiterals;

namespace veq::test {
namespace {

class Keys : public ScreensFixture {};

// The letter Alt presses a caption's control with ("&Ok": O), or none.
QChar acceleratorOf(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != u'&')
            continue;
        if (caption.at(i + 1) == u'&') {
            ++i;
            continue;
        }
        return caption.at(i + 1).toUpper();
    }
    return {};
}

// The controls of a screen that each accelerator reaches, whatever their state now: buttons,
// options and check boxes by their captions, fields by the captions that lead to them.
QMap<QChar, QStringList> acceleratorsOf(const QWidget& screen) {
    QMap<QChar, QStringList> found;
    for (const QAbstractButton* button : screen.findChildren<QAbstractButton*>())
        if (const QChar letter = acceleratorOf(button->text()); !letter.isNull())
            found[letter] << button->text();
    for (const QLabel* label : screen.findChildren<QLabel*>())
        if (const QChar letter = acceleratorOf(label->text()); !letter.isNull() && label->buddy())
            found[letter] << label->text();
    for (const QGroupBox* frame : screen.findChildren<QGroupBox*>())
        if (const QChar letter = acceleratorOf(frame->title()); !letter.isNull())
            found[letter] << frame->title();
    return found;
}

// Each accelerator presses one control of a form, in every state of the form (Alt+C on a form
// with Cancelar and Continuar pressed neither).
TEST_F(Keys, EveryAcceleratorIsUniqueOnItsForm) {
    std::set<QString> seen;
    const auto look = [&](const QString& name, QWidget& screen) {
        seen.insert(name);
        const QMap<QChar, QStringList> found = acceleratorsOf(screen);
        for (auto it = found.begin(); it != found.end(); ++it)
            EXPECT_EQ(it.value().size(), 1)
                << name.toStdString() << ": Alt+" << QString(it.key()).toStdString() << " on "
                << it.value().join(u", "_s).toStdString();
    };
    forEachChainScreen(look, true);
    forEachRegisterScreen(look);
    EXPECT_GE(seen.size(), 29u);
}

} // namespace
} // namespace veq::test
