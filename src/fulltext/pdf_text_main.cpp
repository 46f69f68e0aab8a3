#include "fulltext/text_index.h"

int main() {
    return 0;
}
