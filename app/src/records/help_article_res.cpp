/*
 * Holds the single BREVANE_RECORD expansion for HelpArticleRes.
 */
#include "records/help_article_res.h"

BREVANE_RECORD(HelpArticleRes)
