#pragma once

#include "common/ChosenStatement.h"

namespace veq::forms {

// The statement a data-entry form shows in its header, as the form took it when it loaded: the
// one every read and write of the form names (EntryForm::statement()), checked again at every
// save and deletion (requireStatement).
using ShownStatement = common::ChosenStatement;

} // namespace veq::forms
