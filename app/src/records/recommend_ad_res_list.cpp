/*
 * Holds the single BREVANE_RECORD expansion for RecommendADResList.
 */
#include "records/recommend_ad_res_list.h"

BREVANE_RECORD(RecommendADResList)
