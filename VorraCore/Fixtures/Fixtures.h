#pragma once

// The sample data: the sample books, the generated test receipts, the sample statements and the
// sample logo, and the filing of the sample receipts.
#include "Fixtures/SampleBooks.h"
#include "Fixtures/SampleLogo.h"
#include "Fixtures/SampleReceipts.h"
#include "Fixtures/SampleStatements.h"
#include "Fixtures/TestReceipts.h"
