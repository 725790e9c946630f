#include "HeldFixture.h"
#include "StationScenes.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTest>

// The municipality of the station's records with an address, beside the owners' own.

namespace veq::test {

namespace {

// Typed over as the distributor's first change (Fechar is on, and shuts as the list is left for
// it: the list keeps the keyboard), and over the responsible person's (Cancelar is on).
const TypedListCase kAddressLists[] = {
    {"DistributorsMunicipality", storeDistributor, openDistributor,
     [] { return distributor().block->cmbNMUNCP; },
     []() -> QAbstractButton* { return distributor().cmdFechar; }, kDistributorRows},
    {"ResponsiblesMunicipality", storeResponsible, openResponsible,
     [] { return people().block->cmbNMUNCP; },
     []() -> QAbstractButton* { return people().cmdCancelar; }, kResponsibleRows},
};

INSTANTIATE_TEST_SUITE_P(Addresses, TypedListSave,
                         ::testing::Combine(::testing::ValuesIn(kAddressLists),
                                            ::testing::ValuesIn(kEveryListLeft),
                                            ::testing::ValuesIn(kEverySaveWay)),
                         TypedListName());

// Campinas named over Americana, whose CEP the address keeps.
void nameCampinas(QComboBox* list) {
    focus(list);
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    type(list, QStringLiteral("CAMPINAS"));
}

const GivingUpCase kAddressesGivenUp[] = {
    {"ResponsibleInAnotherTown", storeResponsible,
     [](HeldFixture& f) -> ui::Form& {
         openResponsible(f);
         nameCampinas(people().block->cmbNMUNCP);
         return people();
     },
     []() -> QAbstractButton* { return people().cmdCancelar; }, true, kResponsibleRows},
    // Its company name changed first: Cancelar is on.
    {"DistributorInAnotherTown", storeDistributor,
     [](HeldFixture& f) -> ui::Form& {
         f.changeOther(openDistributor(f));
         nameCampinas(distributor().block->cmbNMUNCP);
         return distributor();
     },
     []() -> QAbstractButton* { return distributor().cmdCancelar; }, false, kDistributorRows},
};

INSTANTIATE_TEST_SUITE_P(Addresses, GivingUpSilently,
                         ::testing::Combine(::testing::ValuesIn(kAddressesGivenUp),
                                            ::testing::ValuesIn(kEveryGivingUp)),
                         GivingUpName());

} // namespace

} // namespace veq::test
