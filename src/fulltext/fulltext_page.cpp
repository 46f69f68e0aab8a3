#include "fulltext/fulltext_page.h"
