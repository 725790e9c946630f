#include "app/Wiring.h"

#include "common/SharedState.h"
#include "export/ui/ExportPanel.h"
#include "export/ui/Receipt.h"
#include "forms/Chain.h"
#include "import/ui/frmImportacao.h"
#include "platform/ui/Form.h"
#include "platform/ui/HelpWindow.h"
#include "print/frmImpressao.h"
#include "register/RegisterHooks.h"
#include "register/frmVEQ.h"
#include "register/frmVEQp.h"
#include "shell/F1_TelaPrincipal.h"
#include "shell/MDIForm1.h"
#include "shell/ShellHooks.h"

#include <QPointer>

namespace veq::app {

namespace {

using shell::ExportRequest;
using shell::F1_TelaPrincipal;
using shell::MDIForm1;
using shell::mdiFrame;

} // namespace

void installHooks(F1_TelaPrincipal& mainScreen) {
    QPointer<F1_TelaPrincipal> main(&mainScreen);

    // Showing an MDI child loads the frame first; the child being shown is then the one the
    // frame's own load would show, so the load does not show the list a second time. A frame
    // without its connection gives no area: the child stays closed.
    ui::setMdiAreaProvider([]() -> QMdiArea* {
        MDIForm1& frame = mdiFrame();
        return frame.Load(false) ? frame.area() : nullptr;
    });

    shell::ShellHooks& h = shell::hooks();
    h.showPurposeDialog = [] { ui::instance<reg::frmVEQp>().ShowModal(); };
    h.showStatementList = [] { ui::instance<reg::frmVEQ>().Show(); };
    h.showPrintingScreen = [] { return print::frmImpressao::instance().Show(); };
    // The import replaces every statement: the frame's forms close first.
    h.showImportScreen = [main] {
        import::ui::frmImportacao::open(main, [] { return mdiFrame().closeForms(); });
    };
    h.exportStatement = [](const ExportRequest& request) {
        exporting::ui::ExportPanel panel;
        panel.folder = request.folder;
        panel.pBar1 = request.pBar1;
        panel.hidePanel = request.hidePanel;
        panel.dbform = common::state().dbform.get();
        panel.escolhida = request.escolhida;
        panel.oQueFazer = request.oQueFazer;
        return exporting::ui::exportAndDispatch(request.escolhida.key(), panel);
    };
    h.showHelp = [](const QString& helpFile) {
        ui::setHelpFile(helpFile);
        ui::openManual(ui::topicInUse());
    };

    reg::RegisterHooks& r = reg::registerHooks();
    r.escolherPastaExportacao = [main] {
        if (!main)
            return QString();
        main->frmSelDir();
        return main->exportFolder();
    };
    // The list's row key goes straight to the main screen's driver.
    r.exportarDeclaracao = [main](const common::ChosenStatement& escolhida,
                                  const QString& oQueFazer) {
        if (main)
            main->exportar(escolhida, oQueFazer);
    };
    r.imprimirDeclaracao = [](const common::ChosenStatement& escolhida, const QString& oQueFazer) {
        print::imprimirMemorial(escolhida, oQueFazer);
    };
    r.fecharMoldura = [] { mdiFrame().Unload(); };
    // The data-entry chain starts from the statement list, and its last form closes the frame.
    forms::registerChainForm<reg::frmVEQ>(forms::ChainStep::StatementList);
    forms::setChainExit([] { mdiFrame().Unload(); });
    // A statement sent with a receipt: the list's Imprimir offers the receipt again.
    r.imprimirProtocolo = [](const common::ChosenStatement& escolhida, const QString& oQueFazer) {
        db::Database* db = common::state().dbVurez.get();
        return db && exporting::ui::offerReceiptReprint(*db, escolhida, oQueFazer);
    };
}

void removeHooks() {
    ui::setMdiAreaProvider(nullptr);
    shell::hooks() = {};
    reg::registerHooks() = {};
    forms::unregisterChainStep(forms::ChainStep::StatementList);
    forms::setChainExit(nullptr);
}

QStringList emptyHooks() {
    const shell::ShellHooks& h = shell::hooks();
    const reg::RegisterHooks& r = reg::registerHooks();
    const std::pair<bool, const char*> hooks[] = {
        {bool(h.showPurposeDialog), "showPurposeDialog"},
        {bool(h.showStatementList), "showStatementList"},
        {bool(h.showPrintingScreen), "showPrintingScreen"},
        {bool(h.showImportScreen), "showImportScreen"},
        {bool(h.exportStatement), "exportStatement"},
        {bool(h.showHelp), "showHelp"},
        {bool(r.escolherPastaExportacao), "escolherPastaExportacao"},
        {bool(r.exportarDeclaracao), "exportarDeclaracao"},
        {bool(r.imprimirDeclaracao), "imprimirDeclaracao"},
        {bool(r.imprimirProtocolo), "imprimirProtocolo"},
        {bool(r.fecharMoldura), "fecharMoldura"},
        {forms::hasChainExit(), "chainExit"},
        {forms::isChainStepRegistered(forms::ChainStep::StatementList), "statementList"},
    };
    QStringList empty;
    for (const auto& [filled, name] : hooks)
        if (!filled)
            empty.append(QString::fromLatin1(name));
    return empty;
}

} // namespace veq::app
