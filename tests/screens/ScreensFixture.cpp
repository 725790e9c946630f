#include "ScreensFixture.h"

#include "FullStatement.h"
#include "RegistryRows.h"
#include "core/TableRegistry.h"
#include "forms/Chain.h"
#include "forms/EntryForm.h"
#include "forms/station/frmVurezRespnContt.h"

#include "import/ui/frmImportacao.h"
#include "import/ui/frmImportacaoBar.h"
#include "import/ui/frmImportacaoDir.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ValueRules.h"
#include "print/frmImpressao.h"
#include "register/frmVEQ.h"
#include "register/frmVEQCadast.h"
#include "register/frmVEQp.h"
#include "shell/F1_TelaPrincipal.h"
#include "shell/ShellHooks.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>

namespace veq::test {

void ScreensFixture::SetUp() {
    FormsFixture::SetUp();
    frame->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    fillExampleStatement();
    settle();
}

void ScreensFixture::fillExampleStatement() {
    db().execute(QStringLiteral("DELETE FROM TB_VUREZ"));
    db().execute(QStringLiteral("DELETE FROM EMPRS"));
    // Code 1 is the first entry of every dictionary, so that coded columns show their texts.
    const RoundTripRow row{kMuncp, kSeqnc, 1};
    for (const core::Table* table : core::tablesInMergeOrder())
        insertTableRow(db(), *table, [&](const core::Column& column, int) {
            return roundTripValue(column, row);
        });
    handStored(kMuncp, kSeqnc);
}

void ScreensFixture::handStored(int nmuncp, int nseqnc) {
    const QVariant name =
        db().scalar(QStringLiteral("SELECT DRAZAOSOCIL FROM EMPRS WHERE NMUNCP = ? AND NSEQNC = ?"),
                    {nmuncp, nseqnc});
    chosenStatement = common::ChosenStatement({nmuncp, nseqnc}, name.toString(), {}, kDate);
}

void ScreensFixture::fillFullStatement() {
    constexpr int nmuncp = 101, nseqnc = 23;
    const std::vector<const core::Table*>& tables = core::tablesInMergeOrder();
    for (auto table = tables.rbegin(); table != tables.rend(); ++table)
        db().execute(QStringLiteral("DELETE FROM ") + (*table)->name);
    makeStatement(nmuncp, nseqnc);
    fillEverySection({&db(), nmuncp, nseqnc});
    // Names as long as operators type them, for the lists that show them.
    db().execute(
        QStringLiteral("UPDATE EMPRS SET DRAZAOSOCIL = ?"),
        {QStringLiteral("AUTO POSTO COMÉRCIO DE COMBUSTÍVEIS DE SÃO JOSÉ DOS CAMPOS LTDA")});
    handStored(nmuncp, nseqnc);
    db().execute(QStringLiteral("UPDATE TB_POSTODISTRFORNC SET DRAZAOSOCIL = ?, DLOGRD = ? "
                                "WHERE NIDENT = (SELECT min(NIDENT) FROM TB_POSTODISTRFORNC)"),
                 {QStringLiteral("CIA BRASILEIRA DE DISTRIBUIÇÃO DE PETRÓLEO S/A"),
                  QStringLiteral("AV PROFESSOR DOUTOR ANTÔNIO CARLOS DE OLIVEIRA")});
    settle();
}

namespace {

QPushButton* enabledButton(QWidget& form, const QString& caption) {
    for (QPushButton* button : form.findChildren<QPushButton*>())
        if (button->text() == caption && button->isEnabled() && button->isVisibleTo(&form))
            return button;
    return nullptr;
}

} // namespace

void ScreensFixture::forEachChainScreen(
    const std::function<void(const QString& name, QWidget& screen)>& look, bool newEntries) {
    ui::unloadMdiChildren(area);
    common::state().Objetivo = 0;
    show<forms::station::frmVurezRespnContt>();
    for (int steps = 0; steps < 40; ++steps) {
        auto* form = dynamic_cast<forms::ChainForm*>(ui::Form::activeForm());
        if (!form)
            break;
        const QString name = forms::chainStepName(form->chainStep()) +
                             (form->chainStep() == forms::ChainStep::ContrEstqAereo
                                  ? QStringLiteral("Aereo")
                                  : QString());
        look(name, *form);
        const auto lookAtDetail = [&](const QString& caption, const QString& suffix) {
            QPushButton* button = enabledButton(*form, caption);
            if (!button)
                return;
            click(button);
            ui::Form* detail = ui::Form::activeForm();
            if (detail && detail != form) {
                look(QString::fromLatin1(detail->metaObject()->className()).section(u':', -1) +
                         suffix,
                     *detail);
                detail->Unload();
                showHanded(*form);
            }
        };
        if (newEntries)
            lookAtDetail(QStringLiteral("&Incluir"), QStringLiteral("-Incluir"));
        lookAtDetail(QStringLiteral("&Alterar"), QString());
        // A form that edits in place gives up its edit before the chain goes on.
        if (QPushButton* cancel = enabledButton(*form, QStringLiteral("&Cancelar")))
            click(cancel);
        if (form->chainStep() == forms::ChainStep::Entrg)
            break;
        click(form->cmdContinuar);
    }
}

void ScreensFixture::forEachRegisterScreen(
    const std::function<void(const QString& name, QWidget& screen)>& look) {
    ui::unloadMdiChildren(area);
    auto& list = show<reg::frmVEQ>();
    list.fgrVEQ->setRow(1);
    settle();
    look(QStringLiteral("frmVEQ"), list);
    if (QPushButton* alter = enabledButton(list, QStringLiteral("&Alterar"))) {
        click(alter);
        auto& record = ui::instance<reg::frmVEQCadast>();
        if (record.isLoaded())
            look(QStringLiteral("frmVEQCadast"), record);
        record.Unload();
    }
    auto& purpose = ui::instance<reg::frmVEQp>();
    common::state().dbform = folder->open();
    purpose.Show();
    settle();
    look(QStringLiteral("frmVEQp"), purpose);
    purpose.Unload();
}

void ScreensFixture::forEachMainScreenPanel(
    const std::function<void(const QString& name, QWidget& screen)>& look) {
    {
        shell::F1_TelaPrincipal main;
        lookAtMainScreen(main, look);
    }
    // The main screen closes every connection to the database as it goes, as the program's end;
    // the fixture's own is opened again for the screens that follow.
    common::state().dbVurez = folder->open();
}

void ScreensFixture::lookAtMainScreen(
    shell::F1_TelaPrincipal& main,
    const std::function<void(const QString& name, QWidget& screen)>& look) {
    shell::hooks().showPrintingScreen = [] { return print::frmImpressao::instance().Show(); };
    ASSERT_TRUE(main.Load());
    main.show();
    settle();
    const auto clickLabel = [](QWidget* label) {
        QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
        settle();
    };
    look(QStringLiteral("TelaPrincipal"), main);
    clickLabel(main.lblGerco);
    look(QStringLiteral("TelaPrincipal-Selecao"), main);
    if (main.fgrVEQ->rowCount() > 0) {
        main.fgrVEQ->setCurrentCell(0, 0);
        QTest::mouseClick(main.fgrVEQ->viewport(), Qt::LeftButton, {},
                          main.fgrVEQ->visualItemRect(main.fgrVEQ->item(0, 0)).center());
        settle();
        if (main.Command2->isEnabled())
            click(main.Command2);
        look(QStringLiteral("TelaPrincipal-Exportacao"), main);
    }
    clickLabel(main.lblAgenc);
    look(QStringLiteral("TelaPrincipal-Agencias"), main);
    clickLabel(main.lblSugestoes);
    look(QStringLiteral("TelaPrincipal-Sugestoes"), main);

    // The print screen as the main screen's label opens it, its grid filled.
    clickLabel(main.lblImprimir);
    look(QStringLiteral("frmImpressao"), print::frmImpressao::instance());
    print::frmImpressao::instance().hide();

    import::ui::frmImportacao::open(&main);
    settle();
    look(QStringLiteral("frmImportacao"), ui::instance<import::ui::frmImportacao>());
    ui::instance<import::ui::frmImportacao>().Unload();
    auto& browser = ui::instance<import::ui::frmImportacaoDir>();
    browser.Show();
    settle();
    look(QStringLiteral("frmImportacaoDir"), browser);
    browser.Unload();
    auto& progress = ui::instance<import::ui::frmImportacaoBar>();
    progress.Show();
    settle();
    look(QStringLiteral("frmImportacaoBar"), progress);
    progress.Unload();
    main.Unload();
}

QString provokeRefusal(QLineEdit* field) {
    focus(field);
    QTest::keyClick(field, Qt::Key_End);
    if (ui::hasValueRule(field)) {
        QTest::keyClick(field, Qt::Key_X);
    } else if (field->maxLength() < 32767) {
        QGuiApplication::clipboard()->setText(QString(field->maxLength() + 1, u'X'));
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    }
    settle();
    return ui::shownRefusal(field);
}

void forEachRefusal(QWidget& screen, const std::function<void(QLineEdit* field)>& refused) {
    for (QLineEdit* field : screen.findChildren<QLineEdit*>()) {
        if (!field->isVisible() || !field->isEnabled() || field->isReadOnly() ||
            qobject_cast<QComboBox*>(field->parentWidget()))
            continue;
        if (provokeRefusal(field).isEmpty() || !field->hasFocus())
            continue;
        refused(field);
    }
}

} // namespace veq::test
