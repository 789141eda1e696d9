#include "render/hud.h"

// The HUD and the minimap arrive with the presentation work.
void drawHud(SDL_Surface*) {}
void drawMinimap(SDL_Surface*) {}
void drawMessageBox() {}
