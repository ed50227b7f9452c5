#pragma once

#include <QtGlobal>

// The binary formats (.scr, .pro, .art, .vxp) store every number little-endian
// in exactly its width, and their models move values between file and memory
// as raw bytes. That is only correct on a little-endian machine; every binary
// model includes this header so the build refuses any other.
static_assert(
    Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the binary game formats are read as raw little-endian memory");
