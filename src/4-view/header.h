// The part of the screen drawn once, right after graphics mode is entered:
// the yellow header frame with the title and the two credit lines, the
// credit notice near the lower right corner, and the three key prompts.
#pragma once

#include "3-canvas/graphics.h"

namespace particulas {

inline constexpr const char* kTitle = "PARTICULAS LIVRES - TRUVAN";
inline constexpr const char* kCreditLine1 = "Simulacao de um gas ideal com pistao movel";
inline constexpr const char* kCreditLine2 = "Pressao e P.V/T de 1000 particulas livres";
inline constexpr const char* kCreditNotice = "Ensino de fisica - C++20";
inline constexpr const char* kPromptHistogram = "Pressione H para gerar um histograma.";
inline constexpr const char* kPromptPiston = "Pressione I para mudar a direcao do truvan.";
inline constexpr const char* kPromptExit = "Pressione ESC para sair do programa.";

inline constexpr int kHeaderColour = 14;  // yellow
inline constexpr int kTextColour = 15;    // white

// Leaves the drawing colour at 15.
void draw_header(Graphics& screen);

}  // namespace particulas
