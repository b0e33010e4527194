// The message area: row 11, columns 25 to 68 of the form, where every
// status message (44 characters) is written. showMessage and
// blankMessageArea are declared with the other screen operations.
#pragma once

#include "core/form_layout.h"
#include "core/screen_ops.h"
