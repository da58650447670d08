/*
 * Holds the single BREVANE_RECORD expansion for HelpArticleResList.
 */
#include "records/help_article_res_list.h"

BREVANE_RECORD(HelpArticleResList)
