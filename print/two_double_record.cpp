#include "print/two_double_record.h"

TwoDoubleRecord::~TwoDoubleRecord() = default;
