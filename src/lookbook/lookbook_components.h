/*
 * Declares the one call that registers the lookbook's components.
 */
#pragma once
void registerLookbookComponents();
