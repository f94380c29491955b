// Placeholder so the settings library has a source until its first file lands.
