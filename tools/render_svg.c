/* Rasterises SVG sprites with SDL2_image (the same rasteriser the game uses) for previews.
 * Reads lines "IN.svg<TAB>OUT.png<TAB>WIDTH<TAB>HEIGHT" from stdin; prints failures.
 * Build: cc tools/render_svg.c -o build/render_svg $(pkg-config --cflags --libs sdl2 SDL2_image) */
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <string.h>

int main(void) {
    char line[4096];
    int failures = 0;
    if (SDL_Init(0) != 0) return 2;
    while (fgets(line, sizeof line, stdin)) {
        char *in = strtok(line, "\t"), *out = strtok(NULL, "\t"), *w = strtok(NULL, "\t"), *h = strtok(NULL, "\t\n");
        if (!in || !out || !w || !h) continue;
        SDL_RWops *rw = SDL_RWFromFile(in, "rb");
        SDL_Surface *s = rw ? IMG_LoadSizedSVG_RW(rw, atoi(w), atoi(h)) : NULL;
        if (rw) SDL_RWclose(rw);
        if (!s || IMG_SavePNG(s, out) != 0) {
            printf("FAILED %s: %s\n", in, SDL_GetError());
            failures++;
        }
        if (s) SDL_FreeSurface(s);
    }
    SDL_Quit();
    return failures ? 1 : 0;
}
