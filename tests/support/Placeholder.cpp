// Defines one function that takes nothing and does nothing.
void kx_placeholder_for_configure_support() {}
