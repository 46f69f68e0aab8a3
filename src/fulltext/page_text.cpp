#include "fulltext/page_text.h"
