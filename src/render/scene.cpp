#include "render/scene.h"

WorldRect viewRect = {0, 0, 0, 0};

// The scene arrives with the presentation work.
void drawScene() {}
void scrollOcean(SDL_Surface*, SDL_Surface*) {}
void drawWorld(SDL_Surface*, SDL_Surface*) {}
int blitMirrored(SDL_Surface*, const SDL_Rect&, SDL_Surface*, SDL_Rect) { return 0; }
void drawCornerIcon() {}
