#pragma once

#include "controls/ui/lang_inter_form_view.h"

// The case window's document; the case's data live in the shared objects.
class CQelPsgDoc : public CDocument {};
