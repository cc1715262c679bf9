// The Save and Load commands: ten slot files, "save0.dat" .. "save9.dat".
#pragma once

void save_dialog();
void load_dialog();
