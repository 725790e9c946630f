#pragma once

#include "common/StatementKey.h"

#include <QDate>
#include <QString>

namespace veq::forms {

// The statement a data-entry form shows in its header, as the form took it when it loaded: the
// one every read and write of the form names (EntryForm::statement()).
struct ShownStatement {
    int NMUNCP = 0;
    int NSEQNC = 0;
    QDate AINFRM;
    QString RazaoSocial;

    common::StatementKey key() const { return {NMUNCP, NSEQNC}; }
};

} // namespace veq::forms
