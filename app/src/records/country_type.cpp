/*
 * Holds the single BREVANE_RECORD expansion for CountryType.
 */
#include "records/country_type.h"

BREVANE_RECORD(CountryType)
