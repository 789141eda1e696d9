// The five world loaders. Each reads its file under bmp/ and fills its part of
// the GameState, or ends the program with its message.
#pragma once

void loadOcean();
void loadSprites();
void loadFish();
void loadPredators();
void loadIslands();
