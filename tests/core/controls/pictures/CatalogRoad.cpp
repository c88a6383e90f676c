// The catalog browser road's resource module: no code, only its dialog.
