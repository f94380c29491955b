// Placeholder so the platform library has a source until its first file lands.
