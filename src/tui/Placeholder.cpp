// Replaced by the toolkit's sources.
