/*
 * Registers CountryType and QList<CountryType> with the record codec during static initialisation.
 */
#include "store/country_type.h"

BREVANE_RECORD(CountryType)
