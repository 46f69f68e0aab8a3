#include "app/zemlo_index_01.h"

// Window layout and setup files: read at start-up, written at close.
void Tzemlo_index_input::apply_main_layout_file() {}
void Tzemlo_index_input::apply_setup_file() {}
void Tzemlo_index_input::write_layout_files() {}
