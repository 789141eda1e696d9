#include "data/loaders.h"

// The world loaders arrive with the world data files.
void loadOcean() {}
void loadSprites() {}
void loadFish() {}
void loadPredators() {}
void loadIslands() {}
