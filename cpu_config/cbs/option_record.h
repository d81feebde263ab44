// The CBS option records of both builds, generated from rpl.options and phx.options, and their defaults writers.
//
// Each build's record, form ids and fixed prompt string ids live in a namespace of their own (cbs::rpl, cbs::phx),
// so that one source can name either build's fields and tests can hold both.
#pragma once

#include "cbs/phx_option_record.h"
#include "cbs/rpl_option_record.h"
#include "lib/bytes.h"

namespace cbs::rpl {

// Every question's default, and the record's header; the bytes that no question covers become 0.
inline void CbsWriteDefaults(CBS_OPTION_RECORD* Cbs) { CopyMem(Cbs, kCbsDefaultRecord, sizeof *Cbs); }

}  // namespace cbs::rpl

namespace cbs::phx {

// As the other build's, which here also clears the bytes that the processor's code reads without a question.
inline void CbsWriteDefaultsPhx(CBS_OPTION_RECORD* Cbs) { CopyMem(Cbs, kCbsDefaultRecord, sizeof *Cbs); }

}  // namespace cbs::phx
