#pragma once

// The owner and address block: company name and contact (optional), street, number,
// complement, district, postal code (CEP), municipality with its state (UF), DDD, telephone,
// fax and e-mail, with the rules that run while the user types and leaves them.
//
// One block per frame; it creates its controls inside the frame, laid out from `top` (twips):
//
//     block = new forms::AddressBlock(fraDistrForn, u"TB_POSTODISTRFORNC",
//                                     forms::AddressRules::distributor(), 300);
//     // the controls, named as the forms name them:
//     block->txtDRAZAOSOCIL, txtDCONTT (only with rules.companyFields), txtDLOGRD, txtNLOGRD,
//     txtDLOGRDCOMPM, txtDBAIRR, txtCCEP, picDMUNCP/cmbNMUNCP, Picture1/txtMUNCPUF (alias
//     txtUFMUNCP), txtnMuncp (hidden), txtNDDD, txtNTELFN, txtNFAX, txtDEMAIL
//
// What it does by itself:
//   keys       digits only (Enter dropped) in the CEP, number, DDD, telephone and fax; an
//              apostrophe becomes a backquote in the texts and the municipality combo;
//   leaving    street, complement, district, company name and contact are upper-cased; the
//              CEP, DDD ("11" becomes "011"), telephone and fax are checked and the field keeps
//              the focus until they are right (wording and strictness from AddressRules); an
//              accepted telephone or fax is shown right-aligned ("_123-4567");
//   municipality  the list fills at the combo's first focus (other states first, then the home
//              state's municipalities, each in name order); choosing an entry keeps its number in
//              txtnMuncp (the block's own variable),
//              sets the UF, asks for the typed name of a municipality of another state, and
//              checks the CEP against the chosen home-state municipality (consscep); leaving the
//              combo with a name not in the list is refused unless another state was chosen, and
//              so is every save while the name shown is not the chosen municipality's
//              (CodedList.h typedNameList).
//
// Reading and showing a record:
//   AddressValues v = block->values();        // what the record writes (digits of masks)
//   block->showStored(recordset, u"NMUNCPDISTRFORNC"_s, u"DMUNCPDISTRFORNC"_s);
//   block->clear();
// The block's fields, in tab order, for a change tracker: block->fields().
//
// The postal-code lookup on its own: consscep(cepText, nmuncp) (below).

#include <QObject>
#include <QString>
#include <QStringView>
#include <QWidgetList>
#include <optional>

class QComboBox;
class QLineEdit;
class QWidget;

namespace veq::db {
class Field;
class Recordset;
} // namespace veq::db
namespace veq::ui {
class MaskEdBox;
}

namespace veq::forms {

// Wording and strictness of one form's block.
struct AddressRules {
    bool companyFields = true; // txtDRAZAOSOCIL and txtDCONTT
    // Caption of the street.
    QString streetCaption = QStringLiteral("Endereço P/ Correspondência:");
    // Choosing an entry of another state, and a CEP that does not belong to the municipality.
    QString otherStatePrompt = QStringLiteral("Digite o nome do Município desse Estado");
    int otherStateStyle = 16; // ui::Critical
    QString cepMismatch = QStringLiteral("CEP Inválido para o Município");
    int cepMismatchStyle = 16;
    QString cepMismatchTitle = QStringLiteral("VEQ");
    // Leaving the CEP: no digits, and fewer than eight.
    QString cepEmpty = QStringLiteral("Preenchimento Incorreto do CEP.");
    QString cepShort = QStringLiteral("Preenchimento Incorreto do CEP.");
    // The box for a CEP of fewer than eight digits: cepShort and what to type instead.
    QString cepShortMessage() const;
    // Leaving the telephone: required once a DDD of 10 or more is typed (empty: never required).
    QString telefoneRequired;
    QString telefoneWrong = QStringLiteral("Preenchimento Incorreto do Telefone.");
    QString faxWrong = QStringLiteral("Preenchimento Incorreto do FAX.");
    // Leaving the DDD with a value below 10 (and, when required, empty): message and box style.
    QString dddWrong = QStringLiteral("Preenchimento Incorreto do DDD.");
    int dddWrongStyle = 16;
    bool dddRequired = false;

    // The distributor's record.
    static AddressRules distributor();
    // The responsible person's section.
    static AddressRules responsible();
    // The owner frames of the tank, pump and gas maintenance forms: an empty CEP is required,
    // the telephone is not; `plainBoxes` shows the municipality choice's two boxes without icon.
    static AddressRules owner(bool plainBoxes);
};

// Values of the block as a record writes them.
struct AddressValues {
    QString razaoSocial, contato, logradouro, numero, complemento, bairro;
    QString cep;           // digits
    QString municipio;     // number of the chosen entry, as text ("" when none)
    QString nomeMunicipio; // the combo's text
    QString uf;
    QString ddd;
    QString telefone, fax; // digits
    QString email;
};

class AddressBlock : public QObject {
    Q_OBJECT
public:
    // `table` is the table the block's record is stored in, whose columns limit its fields.
    AddressBlock(QWidget* frame, QStringView table, AddressRules rules, double top = 240);

    QLineEdit* txtDRAZAOSOCIL = nullptr;
    QLineEdit* txtDCONTT = nullptr;
    QLineEdit* txtDLOGRD = nullptr;
    QLineEdit* txtNLOGRD = nullptr;
    QLineEdit* txtDLOGRDCOMPM = nullptr;
    QLineEdit* txtDBAIRR = nullptr;
    ui::MaskEdBox* txtCCEP = nullptr;
    QWidget* picDMUNCP = nullptr;
    QComboBox* cmbNMUNCP = nullptr;
    QWidget* Picture1 = nullptr;
    QLineEdit* txtMUNCPUF = nullptr;
    QLineEdit*& txtUFMUNCP = txtMUNCPUF;
    QLineEdit* txtnMuncp = nullptr;
    QLineEdit* txtNDDD = nullptr;
    ui::MaskEdBox* txtNTELFN = nullptr;
    ui::MaskEdBox* txtNFAX = nullptr;
    QLineEdit* txtDEMAIL = nullptr;

    const AddressRules& rules() const { return rules_; }
    // The fields in tab order (company fields first when present).
    QWidgetList fields() const;
    // The number of the chosen municipality (txtnMuncp), 0 when none.
    int municipio() const;

    AddressValues values() const;
    // Shows a stored record: the standard column names (DRAZAOSOCIL, DCONTT, DLOGRD, NLOGRD,
    // DLOGRDCOMPM, DBAIRR, CCEP, NDDD, NTELFN, NFAX, DEMAIL) and the record's municipality
    // columns; the UF comes from MUNCP.
    void showStored(const db::Recordset& row, const QString& numberColumn,
                    const QString& nameColumn);
    // Empties every field (the hidden municipality number stays).
    void clear();

    // Fills the municipality list unless it holds two entries or more.
    void fillMunicipalities();
    // What choosing the list entry `index` does (Click of the combo).
    void chooseMunicipality(int index);

private:
    void wire();
    void cmbNMUNCP_Validate(bool& cancel);
    // Whether the name typed is stored as it is: a municipality of another state, its state
    // chosen in the list.
    bool takesAnyName() const;
    // Refuses leaving the municipality with `message`; the focus stays in it.
    void refuseMunicipality(const QString& message, bool& cancel);
    void txtCCEP_Validate(bool& cancel);
    void txtNTELFN_Validate(bool& cancel);
    // Puts a name into the combo whole, however long.
    void setNameText(const QString& text);
    // Shows the stored name (`shown`, the list's name where none is stored), held as stored.
    void showMunicipalityName(const QString& shown, const db::Field& stored);

    AddressRules rules_;
    int nameLimit_ = 0; // the width of the column the typed name is stored in
};

// The postal-code lookup: for a municipality of 100 or more, whether a CEP prefix of that
// municipality covers the code (its first five digits, or four followed by "*", or three
// followed by "**"); `cepText` is the masked box's display text. Returns "" when one does and
// "Cep Inválido" when none does, and sets `agency` to the prefix's NREGNL on a match. For a
// number below 100 it checks nothing and returns nullopt (the caller's message stays).
std::optional<QString> consscep(const QString& cepText, int nmuncp, int* agency = nullptr);

// Shows a telephone-like number right-aligned in its box (common::kTelefoneMask), whole.
void showTelefone(ui::MaskEdBox* box, const QString& digits);
// Shows a stored DDD formatted "0##" (a value the format cannot show whole is shown as it is,
// for the field's rule to mark), held as stored (forms/StoredValues.h).
void showDDD(QLineEdit* box, const db::Field& stored);
// A DDD as the field shows it after leaving: its value formatted "0##"; "" for "".
QString formatDDD(const QString& text);
// Key filter of the number fields: digits and Backspace pass; everything else, Enter included,
// is dropped.
void digitsOnly(int& keyAscii);
// A number field: digits only, at most its maximum length as set now (its column's width),
// however they arrive (ValueRules.h); Enter typed in it does nothing.
void numberField(QLineEdit* box);

// Whether a DDD as typed is refused: one character, or a value below 10 ("" is not: whether a
// DDD is required is the form's own check).
bool dddWrong(const QString& text);
// Field rules of telephone-like fields, for fields outside a block (contacts, owners):
// a DDD box: digits only (its column's digits when applyColumnRule limited it before, else its
// maximum length); leaving it empty passes, one character or a value below 10 is refused with
// "Preenchimento Incorreto do DDD.", anything else is shown formatted "0##". A form may give its
// own message and box style, and refuse an empty DDD too.
void wireDDD(QLineEdit* box,
             const QString& message = QStringLiteral("Preenchimento Incorreto do DDD."),
             int style = 16, bool required = false);
// How a telephone-like number is judged on leaving.
enum class PhoneTest {
    Value,  // refused when it has digits whose value is 999999 or less (so "0123456" fails)
    Length, // refused when it has one to six digits (so "0123456" passes)
};
// Whether a telephone-like number's digits are refused by the test ("" never is).
bool phoneRefused(const QString& digits, PhoneTest test);
// A telephone box: digits only; leaving it with a refused number shows `message` (critical,
// "VEQ") and keeps the focus; an accepted number is shown right-aligned.
void wirePhone(ui::MaskEdBox* box, PhoneTest test, const QString& message);

} // namespace veq::forms
