#include "shell/Wiring.h"

#include "common/SharedState.h"
#include "export/ui/ExportPanel.h"
#include "export/ui/Receipt.h"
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

namespace veq::shell {

void installHooks(F1_TelaPrincipal& mainScreen) {
    QPointer<F1_TelaPrincipal> main(&mainScreen);

    // Showing an MDI child loads the frame first; the child being shown is then the one the
    // frame's own load would show, so the load does not show the list a second time.
    ui::setMdiAreaProvider([] {
        MDIForm1& frame = mdiFrame();
        if (!frame.isLoaded())
            frame.Load(false);
        return frame.area();
    });

    ShellHooks& h = hooks();
    h.showPurposeDialog = [] { ui::instance<reg::frmVEQp>().ShowModal(); };
    h.showStatementList = [] { ui::instance<reg::frmVEQ>().Show(); };
    h.showImportScreen = [main](QPointF, std::function<void()>) {
        // The import screen places itself and enables the main screen again when it unloads.
        import::ui::frmImportacao::open(main);
    };
    h.exportStatement = [](const ExportRequest& request) {
        exporting::ui::ExportPanel panel;
        panel.folder = request.folder;
        panel.pBar1 = request.pBar1;
        panel.hidePanel = request.hidePanel;
        panel.dbform = common::state().dbform.get();
        return exporting::ui::exportAndDispatch({request.NMUNCP, request.NSEQNC}, panel);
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
    r.exportarDeclaracao = [main](const reg::StatementKey& key) {
        if (main)
            main->exportar({key.nmuncp, key.nseqnc});
    };
    r.fecharMoldura = [] { mdiFrame().Unload(); };
    // A statement sent with a receipt: the list's Imprimir offers the receipt again.
    r.imprimirProtocolo = [](const reg::StatementKey& key) {
        db::Database* db = common::state().dbVurez.get();
        return db && exporting::ui::offerReceiptReprint(*db, {key.nmuncp, key.nseqnc});
    };

    // The printing selection and the list's Imprimir.
    print::instalarGanchosImpressao();
}

void removeHooks() {
    ui::setMdiAreaProvider(nullptr);
    hooks() = {};
    reg::registerHooks() = {};
}

} // namespace veq::shell
