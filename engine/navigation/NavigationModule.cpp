// Placeholder so the navigation library has a source until its first file lands.
