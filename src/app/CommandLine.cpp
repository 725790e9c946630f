#include "app/CommandLine.h"

#include "common/Version.h"
#include "platform/win/Settings.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace veq::app {

namespace {

struct SettingHelp {
    const char* key;
    const char* meaning;
    // What applies when the setting is empty; nullptr: its value in the settings table.
    const char* whenEmpty;
};

// Every setting, in the order of the README.
constexpr SettingHelp kSettings[] = {
    {win::SettingKey::ProgramDir, "pasta do programa (modelo do banco, manual, relatórios)",
     "a pasta do executável, ou <prefixo>/share/veq"},
    {win::SettingKey::WindowsDir, "pasta onde fica o WIN.INI", "~/.config/veq"},
    {win::SettingKey::DataDir, "pasta do banco de dados do operador e de suas cópias",
     "~/.local/share/veq"},
    {win::SettingKey::DatabaseKey, "chave do banco de dados, em vez do arquivo de chave",
     "a do arquivo ~/.config/veq/database.key"},
    {win::SettingKey::ImportAccessCode, "código de acesso da importação",
     "o código da agência, não mostrado"},
    {win::SettingKey::SmtpServer, "servidor de e-mail (SMTP)", nullptr},
    {win::SettingKey::SmtpPort, "porta do servidor: 465 (TLS) ou 587 (STARTTLS)", nullptr},
    {win::SettingKey::SmtpSender, "endereço do posto, remetente da mensagem", "nenhum"},
    {win::SettingKey::SmtpUser, "usuário no servidor de e-mail", "nenhum (sem login)"},
    {win::SettingKey::AgencyMailbox, "caixa postal da agência que recebe as declarações", nullptr},
    {win::SettingKey::SmtpCaFile, "arquivo PEM de autoridades certificadoras além das do sistema",
     "nenhum"},
    {win::SettingKey::PdfOutputDir, "pasta dos PDFs quando não há impressora",
     "a pasta de documentos"},
};

void printHelp() {
    std::printf("Uso: veq [--help] [--version]\n\n"
                "Preenchimento do VEQ, a declaração ambiental dos postos de combustíveis.\n"
                "O programa precisa de uma sessão gráfica (X11 ou Wayland).\n\n"
                "Configurações, no arquivo %s\n"
                "(VEQ_SETTINGS_FILE indica outro arquivo); cada uma pode ser dada também\n"
                "pela variável de ambiente VEQ_<CHAVE>:\n\n",
                qPrintable(win::Settings::iniPath()));
    for (const SettingHelp& setting : kSettings) {
        const QString usual = setting.whenEmpty
                                  ? QString::fromUtf8(setting.whenEmpty)
                                  : win::Settings::defaultValue(setting.key);
        std::printf("  %-19s %s\n  %-19s padrão: %s\n", setting.key, setting.meaning, "",
                    qPrintable(usual));
    }
    std::printf("\nOutras variáveis de ambiente:\n"
                "  VEQ_SETTINGS_FILE   arquivo de configurações (padrão: ~/.config/veq/veq.ini)\n"
                "  VEQ_START_CHECK     se definida, o programa abre a tela principal, escreve\n"
                "                      \"VEQ: tela principal aberta\" e termina\n\n"
                "O WIN.INI guarda, na seção [intl], as configurações regionais: sDecimal (,),\n"
                "sThousand (.) e sShortDate (dd/MM/yyyy); sem ele valem esses valores.\n\n"
                "Status de saída:\n"
                "  0  o programa terminou normalmente\n"
                "  1  não há sessão gráfica, o programa já está aberto, o formato de data do\n"
                "     WIN.INI não é aceito ou a tela é menor que 800x600\n"
                "  2  opção desconhecida\n");
}

constexpr const char* kNoDisplay =
    "VEQ: não há sessão gráfica; inicie o programa numa sessão gráfica (X11 ou Wayland).\n";

QtMessageHandler previousHandler = nullptr;

bool aboutTheDisplay(const char* message) {
    return message && (std::strstr(message, "platform plugin") ||
                       std::strstr(message, "could not connect to display") ||
                       std::strstr(message, "Failed to create wl_display"));
}

void displayHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const QByteArray message = text.toLocal8Bit();
    if (aboutTheDisplay(message.constData())) {
        // The windowing system's own lines, and its abort, give way to one line of ours.
        if (type == QtFatalMsg) {
            std::fputs(kNoDisplay, stderr);
            std::_Exit(1);
        }
        return;
    }
    if (previousHandler)
        previousHandler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", message.constData());
}

} // namespace

std::optional<int> answerCommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("veq %s\n", kVersion);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            printHelp();
            return 0;
        }
    }
    // The program takes no other argument: a mistyped option is said so, not ignored.
    if (argc > 1) {
        std::fprintf(stderr, "veq: opção desconhecida: %s; veja as opções em \"veq --help\".\n",
                     argv[1]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fputs(kNoDisplay, stderr);
        return 1;
    }
    return std::nullopt;
}

void endQuietlyWithoutDisplay() { previousHandler = qInstallMessageHandler(displayHandler); }

} // namespace veq::app
