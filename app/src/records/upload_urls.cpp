/*
 * Registers UploadUrls and QList<UploadUrls> with the record codec during static initialisation.
 */
#include "records/upload_urls.h"

BREVANE_RECORD(UploadUrls)
